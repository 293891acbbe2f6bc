-- Methods and properties of a host object: a list of strings filled and sorted, its length read in a loop.
local function run(n)
  local l = {}
  for i = 1, n do
    table.insert(l, tostring((i * 331) % 1000003))
  end
  table.sort(l)
  local total = 0
  for i = 1, #l do
    total = total + #l[i]
  end
  for i = 1, 10 * n do
    total = total + #l % 7
  end
  return l[1] .. " " .. l[#l] .. " " .. total
end

print(run(400000))
