# Methods and properties of a host object: a list of strings filled and sorted, its length read in a loop.
def run(n):
    l = []
    for i in range(1, n + 1):
        l.append(str((i * 331) % 1000003))
    l.sort()
    total = 0
    for i in range(len(l)):
        total = total + len(l[i])
    for i in range(1, 10 * n + 1):
        total = total + len(l) % 7
    return "%s %s %d" % (l[0], l[-1], total)


print(run(400000))
