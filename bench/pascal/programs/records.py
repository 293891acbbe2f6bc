# Record fields: a thousand moving points in an array of records, six thousand steps.
class Body:
    __slots__ = ("x", "y", "vx", "vy")

    def __init__(self, x, y, vx, vy):
        self.x, self.y, self.vx, self.vy = x, y, vx, vy


def simulate(n, steps):
    b = [Body((i * 37) % 1000, (i * 91) % 1000, i % 7 - 3, i % 5 - 2) for i in range(n)]
    for s in range(steps):
        for i in range(n):
            b[i].x = b[i].x + b[i].vx
            b[i].y = b[i].y + b[i].vy
            if b[i].x < 0 or b[i].x > 1000:
                b[i].vx = -b[i].vx
            if b[i].y < 0 or b[i].y > 1000:
                b[i].vy = -b[i].vy
    total = 0
    for i in range(n):
        total = total + b[i].x * 3 + b[i].y
    return total


print(simulate(1000, 6000))
