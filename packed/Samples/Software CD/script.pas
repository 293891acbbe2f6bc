// The autorun menu of a software CD, made from the Autorun Menu template. Each hover label lights up under the mouse and the line below the menu says what
// it does. "Install" and "Read me" open the files named in their RunFileOnClick property; replace
// AutorunMenu\readme.txt (copied next to your project when you first save it) with your own text.

procedure ShowHint(const Text: string);
begin
  LabelHint.Caption := Text;
end;

procedure InteractiveLabel1OnMouseEnter(Sender: TObject);
begin
  ShowHint('Installs ' + Form1.Caption + ' on this computer.');
end;

procedure InteractiveLabel2OnMouseEnter(Sender: TObject);
begin
  ShowHint('Shows the files on this CD.');
end;

procedure InteractiveLabel3OnMouseEnter(Sender: TObject);
begin
  ShowHint('What you should know before you start.');
end;

procedure InteractiveLabel4OnMouseEnter(Sender: TObject);
begin
  ShowHint('Closes this menu.');
end;

procedure InteractiveLabel1OnMouseLeave(Sender: TObject);
begin
  ShowHint('');
end;

procedure InteractiveLabel2OnMouseLeave(Sender: TObject);
begin
  ShowHint('');
end;

procedure InteractiveLabel3OnMouseLeave(Sender: TObject);
begin
  ShowHint('');
end;

procedure InteractiveLabel4OnMouseLeave(Sender: TObject);
begin
  ShowHint('');
end;

procedure InteractiveLabel2OnClick(Sender: TObject);
var
  ErrorCode: Integer;
begin
  ShellExec(RepConst('%SRCDIR%'), '', '', SW_SHOWNORMAL, ErrorCode);
end;

procedure InteractiveLabel4OnClick(Sender: TObject);
begin
  Form1.Close;
end;
