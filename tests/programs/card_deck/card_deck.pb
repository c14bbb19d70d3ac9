XIncludeFile "lib/Cards.pbi"

Define *deck.Deck = NewObject.Deck()
Define *first.Card = *deck\Deal()
Define *last.Card
Define i, hand$, total
Debug "top card before shuffling: " + *first\Name()

Define *rng.Lcg = NewObject.Lcg(42)
*deck\Shuffle(*rng)
For i = 1 To 5
  *last = *deck\Deal()
  hand$ + *last\Name() + " "
  total + *last\Points()
Next
Debug "hand: " + Trim(hand$)
Debug "points: " + Str(total) + ", cards left: " + Str(*deck\Remaining())

*rng = FreeObject
*deck = FreeObject
