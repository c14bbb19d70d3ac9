Singleton Class Logger
  Lines.i
  Public Method Init(prefix.s)
    This\Lines = 0
  EndMethod
  Public Method Log(text.s)
    This\Lines + 1
    Debug text
  EndMethod
  Public Method Release()
    Debug "never called for a singleton"
  EndMethod
EndClass
*log.Logger = NewObject.Logger("app")
*log\Log("started")
*same.Logger = NewObject.Logger("ignored")
*log = FreeObject
