var S: array of Integer;
begin
  S := [1, 2..3];
end.
// error 3:12: Type mismatch
