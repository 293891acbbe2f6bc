begin
  Writeln(Concat());
end.
// error 2:11: Invalid number of parameters
