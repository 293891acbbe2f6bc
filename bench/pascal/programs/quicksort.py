# Swaps and comparisons: quicksort of a million integers.
import sys

sys.setrecursionlimit(100000)


def quicksort(a, lo, hi):
    i, j = lo, hi
    pivot = a[(lo + hi) // 2]
    while True:
        while a[i] < pivot:
            i = i + 1
        while a[j] > pivot:
            j = j - 1
        if i <= j:
            t = a[i]
            a[i] = a[j]
            a[j] = t
            i = i + 1
            j = j - 1
        if i > j:
            break
    if lo < j:
        quicksort(a, lo, j)
    if i < hi:
        quicksort(a, i, hi)


def run(n):
    a = [0] * n
    seed = 42
    for i in range(n):
        seed = (seed * 1103515245 + 12345) % 2147483648
        a[i] = seed % 1000000
    quicksort(a, 0, n - 1)
    bad = 0
    for i in range(1, n):
        if a[i - 1] > a[i]:
            bad = bad + 1
    return "%d %d %d %d" % (bad, a[0], a[n // 2], a[n - 1])


print(run(1000000))
