# Variant arithmetic: integers and floats mixed in dynamically typed values.
def run(n):
    v, f = 0, 0.0
    for i in range(1, n + 1):
        w = i
        v = (v + w * 2 - w % 3) % 1000000007
        f = f + w * 0.5
    return "%d %d" % (v, int(f))


print(run(30000000))
