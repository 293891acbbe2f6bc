// A picture show: two pictures drawn by the script take turns, each coming in with another of the
// transitions. The circle turns green each time a transition has ended.

var
  Shown: Integer;

// A picture of stripes and a circle in the given colours, drawn on the hidden image.
procedure DrawPicture(Back, Front: TColor);
var
  I: Integer;
begin
  with Canvas1.Canvas do
  begin
    Brush.Color := Back;
    FillRect(Rect(0, 0, 400, 260));
    Brush.Color := Front;
    for I := 0 to 7 do
      FillRect(Rect(I * 50, 0, I * 50 + 20, 260));
    Ellipse(130, 60, 270, 200);
  end;
  PicShow1.Picture.Assign(Canvas1.Picture);
end;

procedure ShowNext;
begin
  Shown := Shown + 1;
  if Odd(Shown) then
    DrawPicture(clNavy, clAqua)
  else
    DrawPicture(clMaroon, clYellow);
  PicShow1.Style := 1 + (Shown * 37) mod 150;
  Caption1.Caption := 'Picture ' + IntToStr(Shown) + ', style ' + IntToStr(PicShow1.Style);
  Done.Brush.Color := clGray;
  PicShow1.Execute;
end;

procedure PicShow1Stop(Sender: TObject);
begin
  Done.Brush.Color := clLime;
  Timer1.Enabled := True;
end;

procedure Timer1Timer(Sender: TObject);
begin
  Timer1.Enabled := False;
  ShowNext;
end;

procedure Form1OnCreate(Sender: TObject);
begin
  PicShow1.OnStop := @PicShow1Stop;
  Timer1.OnTimer := @Timer1Timer;
  Shown := 0;
  ShowNext;
end;
