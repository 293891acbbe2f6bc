# Array loops: the sieve of Eratosthenes over 10 million Booleans.
def count_primes(n):
    flags = [False] * (n + 1)
    for i in range(2, n + 1):
        flags[i] = True
    count = 0
    for i in range(2, n + 1):
        if flags[i]:
            count = count + 1
            j = i + i
            while j <= n:
                flags[j] = False
                j = j + i
    return count


print(count_primes(10000000))
