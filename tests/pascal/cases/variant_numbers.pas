// Variant arithmetic on numbers: integers stay integers, a float makes the result a float, and
// division by zero fails as it does elsewhere.
var V, W: Variant; B: Boolean; S: string;
begin
  V := 7;
  W := 2;
  Writeln(FloatToStr(V / W) + ' ' + IntToStr(V div W) + ' ' + IntToStr(V mod W));   // prints: 3.5 3 1
  Writeln(IntToStr(V mod -1) + ' ' + IntToStr(V div -1) + ' ' + IntToStr(-7 mod 3));  // prints: 0 -7 -1
  W := 0.5;
  Writeln(FloatToStr(V * W) + ' ' + FloatToStr(V - W) + ' ' + FloatToStr(W + 1));    // prints: 3.5 6.5 1.5
  B := (V > W) and (W < 1) and not (V = 7.5) and (V <> W) and (V >= 7) and (W <= 0.5);
  if B then Writeln('compare');            // prints: compare
  V := 9223372036854775807;
  V := V + 1;
  S := V;
  Writeln(S);                              // prints: -9223372036854775808
  V := 1;
  W := 0;
  try
    V := V / W;
  except
    Writeln(GetExceptionMessage);          // prints: Division by zero
  end;
  V := V mod W;
end.
// runtime 24:10: Division by zero
