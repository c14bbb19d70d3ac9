Class Counter
  count.i
  Public Method Run()
    With *This
      \count + 1
      \Tidy()
      \Run()
    EndWith
  EndMethod
  Method Tidy()
  EndMethod
EndClass
Class Holder
  Public *inner.Counter
EndClass
Define *h.Holder = NewObject.Holder()
With *h\inner
  \Run()
  Debug \Run()
EndWith
With *h
  \inner\Run()
EndWith
