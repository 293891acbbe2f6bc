# Appending to a global, an attribute or through a reference copies the whole string in Python:
# the string is built in a list and joined once.
def build(n):
    parts = []
    for i in range(1, n + 1):
        parts.append(chr(48 + i % 10))
    s = "".join(parts)
    return "%d %s" % (len(s), s[-10:])


print(build(2000000))
