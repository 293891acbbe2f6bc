// A statement that follows another without the ';' between them is read all the same, with a hint.
var S: String; I: Integer;
begin
  S := 'a'
  S := S + 'b';
  if S = 'ab' then
    S := S + 'c'
  Writeln(S)
  for I := 1 to 2 do
    Writeln(IntToStr(I))
  repeat
    I := I - 1
    Writeln('r' + IntToStr(I))
  until I = 0;
  try
    Writeln('t') Writeln('u')
  finally
    Writeln('f')
  end
end.
// hint 5:3: ';' missing before this statement
// hint 8:3: ';' missing before this statement
// hint 9:3: ';' missing before this statement
// hint 11:3: ';' missing before this statement
// hint 13:5: ';' missing before this statement
// hint 16:18: ';' missing before this statement
// prints: abc
// prints: 1
// prints: 2
// prints: r1
// prints: r0
// prints: t
// prints: u
// prints: f
