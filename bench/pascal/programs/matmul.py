# Nested loops over 2-D arrays of Double: the product of two 200 x 200 matrices, three times.
def new_matrix(n):
    m = []
    for i in range(n):
        m.append([0.0] * n)
    return m


def checksum(n):
    a, b, c = new_matrix(n), new_matrix(n), new_matrix(n)
    for i in range(n):
        for j in range(n):
            a[i][j] = float(i - j)
            b[i][j] = float(i + j)
    for i in range(n):
        for j in range(n):
            s = 0.0
            for k in range(n):
                s = s + a[i][k] * b[k][j]
            c[i][j] = s
    total = 0.0
    for i in range(n):
        for j in range(n):
            total = total + c[i][j] * (i + 1)
    return total


print(int(checksum(200) + checksum(200) + checksum(200)))
