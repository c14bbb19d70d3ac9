; A cache whose build is chosen by compile-time switches
EnableExplicit

#WithStatistics = #True
#FastLookup = #False

Class Cache
  BeginPublic
    CompilerIf #FastLookup
      Method Init(capacity.i, buckets.i)
        This\capacity = capacity
        This\buckets = buckets
      EndMethod
      buckets.i = 64
    CompilerElse
      Method Init(capacity.i)
        This\capacity = capacity
      EndMethod
    CompilerEndIf
    capacity.i = 16
    CompilerIf #WithStatistics
      hits.i
      misses.i
      Method Count(found.i)
        If found : This\hits + 1 : Else : This\misses + 1 : EndIf
      EndMethod
      Method.s Report()
        MethodReturn Str(This\hits) + " hits, " + Str(This\misses) + " misses"
      EndMethod
    CompilerEndIf
    Method.i Lookup(key.i)
      Protected found.i = Bool(key % 2 = 0)
      CompilerIf #WithStatistics
        This\Count(found)
      CompilerEndIf
      MethodReturn found
    EndMethod
  EndPublic
EndClass

Define *c.Cache = NewObject.Cache(100)
Debug *c\capacity
Define i.i, total.i
For i = 1 To 5
  total + *c\Lookup(i)
Next
Debug total
CompilerIf #WithStatistics
  Debug *c\Report()
CompilerEndIf
CompilerIf Defined(Cache_Count, #PB_Prototype)
  Debug "statistics built in"
CompilerElse
  Debug "no statistics"
CompilerEndIf
*c = FreeObject
