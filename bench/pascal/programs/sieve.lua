-- Array loops: the sieve of Eratosthenes over 10 million Booleans.
local function count_primes(n)
  local flags = {}
  for i = 0, n do
    flags[i] = false
  end
  for i = 2, n do
    flags[i] = true
  end
  local count = 0
  for i = 2, n do
    if flags[i] then
      count = count + 1
      local j = i + i
      while j <= n do
        flags[j] = false
        j = j + i
      end
    end
  end
  return count
end

print(count_primes(10000000))
