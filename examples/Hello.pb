; Hello.pb: a first class.
Class Greeter
  Public Name.s
  Public Method Init(Name.s)
    This\Name = Name
  EndMethod
  Public Method Hello()
    Debug "Hello, " + This\Name + "!"
  EndMethod
EndClass

*greeter.Greeter = NewObject.Greeter("World")
*greeter\Hello()
*greeter = FreeObject
