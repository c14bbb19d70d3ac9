Class Session
  Private Method Init(user.s)
  EndMethod
  Public Method release()
    Debug "closing"
  EndMethod
EndClass
Class Plain
  Protect Method Helper()
  EndMethod
EndClass
*s.Session = NewObject.Session()
*s = FreeObject
*p.Plain = NewObject.Plain
