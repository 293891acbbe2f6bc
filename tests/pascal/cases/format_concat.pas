// The console host offers Format; Concat joins any number of strings and characters.
var S: String; C: Char; V: Variant;
begin
  C := '!';
  V := 'v';
  S := Concat('a', 'b' + 'c', C, V);
  Writeln(S + ' ' + Concat('one'));                          // prints: abc!v one
  Writeln(Format('%d-%s-%.2f', [42, Concat('x', 'y'), 1.5])); // prints: 42-xy-1.50
end.
