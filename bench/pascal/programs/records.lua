-- Record fields: a thousand moving points in an array of records, six thousand steps.
local function simulate(n, steps)
  local b = {}
  for i = 0, n - 1 do
    b[i] = { x = (i * 37) % 1000, y = (i * 91) % 1000, vx = i % 7 - 3, vy = i % 5 - 2 }
  end
  for s = 1, steps do
    for i = 0, n - 1 do
      b[i].x = b[i].x + b[i].vx
      b[i].y = b[i].y + b[i].vy
      if b[i].x < 0 or b[i].x > 1000 then
        b[i].vx = -b[i].vx
      end
      if b[i].y < 0 or b[i].y > 1000 then
        b[i].vy = -b[i].vy
      end
    end
  end
  local sum = 0
  for i = 0, n - 1 do
    sum = sum + b[i].x * 3 + b[i].y
  end
  return sum
end

print(simulate(1000, 6000))
