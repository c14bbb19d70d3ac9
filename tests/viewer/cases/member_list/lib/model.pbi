Class Document
  Public path.s
  Protect *owner.Document
  Public Method Init(path.s)
  EndMethod
  Public Method Save()
  EndMethod
EndClass
