Class Counter
  Public Count.i
  Public Method Increment()
    This\Count + 1
  EndMethod
EndClass
