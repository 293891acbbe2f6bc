var Unused: Integer;
{$I inc/bom.inc}
// A script and an include file that start with a byte-order mark, as Windows editors save them.
begin
  Hello;
end.
// hint 1:5: Variable 'Unused' never used
// hint inc/bom.inc 1:22: Variable 'J' never used
// prints: hello
