-- case over integers and over strings (chains of comparisons).
local function dispatch(n)
  local names = { [0] = "alpha", "beta", "gamma", "delta", "epsilon" }
  local a, b = 0, 0
  for i = 1, n do
    local k = i % 10
    if k == 0 then
      a = a + 1
    elseif k == 1 or k == 2 then
      a = a + 2
    elseif k >= 3 and k <= 5 then
      a = a + 3
    elseif k == 6 then
      a = a - 1
    else
      a = a + 5
    end
    local s = names[i % 5]
    if s == "alpha" then
      b = b + 1
    elseif s == "beta" then
      b = b + 2
    elseif s == "gamma" then
      b = b + 3
    elseif s == "delta" then
      b = b + 4
    else
      b = b + 5
    end
  end
  return a .. " " .. b
end

print(dispatch(15000000))
