// A parameter `array of T` is a dynamic array: SetLength works on the callee's copy of a value
// parameter and on the caller's array through a var one; it can be assigned to a dynamic array or
// returned, also from a function whose result type is written inline. A static array passed to it
// arrives as a copy.
type TThree = array[1..3] of Integer;
var D, E: array of Integer; S: TThree; I: Integer;

function Echo(A: array of Integer): array of Integer;
begin
  Result := A;
end;

function Grown(A: array of Integer): array of Integer; forward;

function Grown(A: array of Integer): array of Integer;
begin
  SetLength(A, Length(A) + 1);
  A[High(A)] := 100;
  Result := A;
end;

procedure Fill(var A: array of Integer; N: Integer);
var K: Integer;
begin
  SetLength(A, N);
  for K := 0 to N - 1 do
    A[K] := K * K;
end;

procedure Poke(A: array of Integer);
var Mine: array of Integer;
begin
  Mine := A;
  Mine[0] := -1;
end;

function Sum(const A: array of Integer): Integer;
var K: Integer;
begin
  Result := 0;
  for K := Low(A) to High(A) do
    Result := Result + A[K];
end;

begin
  Fill(D, 4);
  Writeln(IntToStr(Length(D)) + ' ' + IntToStr(D[3]));                    // prints: 4 9
  E := Grown(D);
  Writeln(IntToStr(Length(D)) + ' ' + IntToStr(Length(E)) + ' ' + IntToStr(E[4]));  // prints: 4 5 100
  E := Echo([7, 8]);
  Writeln(IntToStr(E[0] + E[1]));                                          // prints: 15
  for I := 1 to 3 do
    S[I] := I;
  Writeln(IntToStr(Sum(S)) + ' ' + IntToStr(Sum(D)) + ' ' + IntToStr(Sum([])));  // prints: 6 14 0
  Poke(S);
  Poke(D);
  Writeln(IntToStr(S[1]) + ' ' + IntToStr(D[0]));                          // prints: 1 -1
end.
