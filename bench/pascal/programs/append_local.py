# A string built by two million appends to a local variable.
def build(n):
    s = ""
    for i in range(1, n + 1):
        s += chr(48 + i % 10)
    return "%d %s" % (len(s), s[-10:])


print(build(2000000))
