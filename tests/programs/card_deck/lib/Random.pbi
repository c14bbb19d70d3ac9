; A small linear congruential generator, so every run deals the same cards
Class Lcg
  seed.i
  Public Method Init(seed.i = 1)
    This\seed = seed
  EndMethod
  Public Method.i NextInt(limit.i)
    This\seed = (This\seed * 1103515245 + 12345) & $7FFFFFFF
    MethodReturn This\seed % limit
  EndMethod
EndClass
