# String building, Copy and Pos: lines of key=value pairs taken apart again.
def parse(n):
    total = 0
    for i in range(1, n + 1):
        line = "item" + str(i) + "=" + str(i * 3) + ";tail"
        p = line.find("=")
        q = line.find(";")
        key = line[0:p]
        val = line[p + 1:q]
        total = total + len(key) + int(val) % 100
        if key.find("99") >= 0:
            total = total + 1
    return total


print(parse(1500000))
