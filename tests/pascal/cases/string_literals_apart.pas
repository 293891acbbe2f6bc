// Literals with blanks or line breaks between them join into one string, in expressions, constants,
// case labels and argument lists.
const Greeting = 'Hello' #44 ' world';
var S: String; C: Char;
begin
  S := 'a' #13#10 'b';
  Writeln(IntToStr(Length(S)) + ' ' + Greeting);     // prints: 4 Hello, world
  S := 'x' #65;
  Writeln(S);                                        // prints: xA
  Writeln('one'
          ' two'   { a comment between }   #33);     // prints: one two!
  C := '' #66;
  Writeln(C + Copy('abc' 'def', 3, 2));              // prints: Bcd
  case S of
    'x' 'A': Writeln('joined label');                // prints: joined label
  end;
end.
