XIncludeFile "include_twice\a.pbi"
Procedure UseCounter()
  Protected *k.Counter = NewObject.Counter()
  *k\Increment()
EndProcedure
