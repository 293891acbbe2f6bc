# case over integers and over strings (chains of comparisons).
def dispatch(n):
    names = ["alpha", "beta", "gamma", "delta", "epsilon"]
    a, b = 0, 0
    for i in range(1, n + 1):
        k = i % 10
        if k == 0:
            a = a + 1
        elif k == 1 or k == 2:
            a = a + 2
        elif 3 <= k <= 5:
            a = a + 3
        elif k == 6:
            a = a - 1
        else:
            a = a + 5
        s = names[i % 5]
        if s == "alpha":
            b = b + 1
        elif s == "beta":
            b = b + 2
        elif s == "gamma":
            b = b + 3
        elif s == "delta":
            b = b + 4
        else:
            b = b + 5
    return "%d %d" % (a, b)


print(dispatch(15000000))
