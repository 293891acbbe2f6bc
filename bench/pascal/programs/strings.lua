-- String building, Copy and Pos: lines of key=value pairs taken apart again.
local find, sub = string.find, string.sub

local function parse(n)
  local total = 0
  for i = 1, n do
    local line = "item" .. i .. "=" .. (i * 3) .. ";tail"
    local p = find(line, "=", 1, true)
    local q = find(line, ";", 1, true)
    local key = sub(line, 1, p - 1)
    local val = sub(line, p + 1, q - 1)
    total = total + #key + tonumber(val) % 100
    if find(key, "99", 1, true) then
      total = total + 1
    end
  end
  return total
end

print(parse(1500000))
