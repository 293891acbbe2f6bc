// [] and [a, b] build a dynamic array wherever one is expected: a parameter of a named array type,
// a variable declared `array of T` without a type name, a function result.
type TArrayOfString = array of String;
var S: array of Integer; Names: TArrayOfString; I: Integer;

function Joined(const Items: TArrayOfString): String;
var K: Integer;
begin
  Result := '';
  for K := 0 to High(Items) do
    Result := Result + Items[K] + ';';
end;

function Pair(A, B: String): TArrayOfString;
begin
  Result := [A, B];
end;

begin
  Writeln('[' + Joined([]) + ']' + Joined(['a', 'b']) + Joined(Pair('x', 'y')));  // prints: []a;b;x;y;
  S := [1, 2, 3];
  S[0] := 10;
  Writeln(IntToStr(Length(S)) + ' ' + IntToStr(S[0] + S[2]));  // prints: 3 13
  S := [];
  Writeln(IntToStr(Length(S)));                                 // prints: 0
  Names := ['c' + 'd', #65, 'e'];
  Writeln(Joined(Names));                                       // prints: cd;A;e;
  I := 7;
  S := [I, I * 2, $FF, -1];
  Writeln(IntToStr(S[1] + S[2] + S[3]));                        // prints: 268
end.
