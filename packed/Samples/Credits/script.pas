// Scrolling credits under a marquee. The line below counts the credits as they come into view; the
// lamp lights when the first one is seen and turns blue after the last one has gone.

var
  Count: Integer;

procedure CreditShown(Sender: TObject; CreditText: String);
begin
  Count := Count + 1;
  if CreditText <> '' then
    Shown.Caption := IntToStr(Count) + ': ' + CreditText;
  Lamp.Brush.Color := clLime;
end;

procedure AllShown(Sender: TObject);
begin
  Lamp.Brush.Color := clBlue;
  Count := 0;
end;

procedure Form1OnCreate(Sender: TObject);
begin
  Count := 0;
  ScrollingCredits1.OnShowCredit := @CreditShown;
  ScrollingCredits1.AfterLastCredit := @AllShown;
end;
