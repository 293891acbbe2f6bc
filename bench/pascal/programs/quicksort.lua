-- Swaps and comparisons: quicksort of a million integers.
local function quicksort(a, lo, hi)
  local i, j = lo, hi
  local pivot = a[(lo + hi) // 2]
  repeat
    while a[i] < pivot do
      i = i + 1
    end
    while a[j] > pivot do
      j = j - 1
    end
    if i <= j then
      local t = a[i]
      a[i] = a[j]
      a[j] = t
      i = i + 1
      j = j - 1
    end
  until i > j
  if lo < j then
    quicksort(a, lo, j)
  end
  if i < hi then
    quicksort(a, i, hi)
  end
end

local function run(n)
  local a = {}
  local seed = 42
  for i = 0, n - 1 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    a[i] = seed % 1000000
  end
  quicksort(a, 0, n - 1)
  local bad = 0
  for i = 1, n - 1 do
    if a[i - 1] > a[i] then
      bad = bad + 1
    end
  end
  return bad .. " " .. a[0] .. " " .. a[n // 2] .. " " .. a[n - 1]
end

print(run(1000000))
