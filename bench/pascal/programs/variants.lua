-- Variant arithmetic: integers and floats mixed in dynamically typed values.
local function run(n)
  local v, f = 0, 0.0
  for i = 1, n do
    local w = i
    v = (v + w * 2 - w % 3) % 1000000007
    f = f + w * 0.5
  end
  return v .. " " .. math.floor(f)
end

print(run(30000000))
