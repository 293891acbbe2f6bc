// Every component of the palette on one form. Run it to try the controls.

procedure Button1OnClick(Sender: TObject);
begin
  ShowMessage('You typed: ' + Edit1.Text);
end;

procedure BitBtn1OnClick(Sender: TObject);
begin
  ProgressBar1.Position := ProgressBar1.Position + 10;
end;

procedure BitBtn2OnClick(Sender: TObject);
begin
  Form1.Close;
end;
