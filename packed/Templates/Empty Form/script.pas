// An empty form with its title asked when the project is made. Put components on the form from the
// palette; a double click on an event in the Events inspector writes its handler here.

procedure Form1OnCreate(Sender: TObject);
begin
end;
