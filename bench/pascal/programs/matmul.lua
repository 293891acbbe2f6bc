-- Nested loops over 2-D arrays of Double: the product of two 200 x 200 matrices, three times.
local function new_matrix(n)
  local m = {}
  for i = 0, n - 1 do
    local row = {}
    for j = 0, n - 1 do
      row[j] = 0.0
    end
    m[i] = row
  end
  return m
end

local function checksum(n)
  local a, b, c = new_matrix(n), new_matrix(n), new_matrix(n)
  for i = 0, n - 1 do
    for j = 0, n - 1 do
      a[i][j] = (i - j) + 0.0
      b[i][j] = (i + j) + 0.0
    end
  end
  for i = 0, n - 1 do
    for j = 0, n - 1 do
      local s = 0.0
      for k = 0, n - 1 do
        s = s + a[i][k] * b[k][j]
      end
      c[i][j] = s
    end
  end
  local total = 0.0
  for i = 0, n - 1 do
    for j = 0, n - 1 do
      total = total + c[i][j] * (i + 1)
    end
  end
  return total
end

print(string.format("%d", checksum(200) + checksum(200) + checksum(200)))
