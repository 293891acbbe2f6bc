-- Lua strings are immutable: a string is built in a buffer table and joined once.
local function build(n)
  local buf = {}
  for i = 1, n do
    buf[#buf + 1] = string.char(48 + i % 10)
  end
  local s = table.concat(buf)
  return #s .. " " .. string.sub(s, #s - 9, #s)
end

print(build(2000000))
