IncludeFile "include_twice\a.pbi"
IncludeFile "include_twice\b.pbi" ; b includes a again
*c.Counter = NewObject.Counter()
