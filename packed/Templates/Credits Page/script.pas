// A credits page: the credits roll up in ScrollingCredits1 (edit its Credits list in the inspector; a
// line that starts with "&" is a heading). Again starts them over, Close ends the show.

procedure ScrollingCredits1AfterLastCredit(Sender: TObject);
begin
  ButtonAgain.SetFocus;
end;

procedure ButtonAgainOnClick(Sender: TObject);
begin
  ScrollingCredits1.Reset;
  ScrollingCredits1.Animate := True;
end;

procedure ButtonCloseOnClick(Sender: TObject);
begin
  Form1.Close;
end;
