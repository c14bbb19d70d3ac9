; Customers queue at a bakery; one clock for everybody
singleton class Clock
  public minute.i
  public method Init(start.i = 480)
    this\minute = start
  endmethod
  public method Advance(minutes.i)
    this\minute + minutes
  endmethod
  public method.s Time()
    methodreturn RSet(Str(this\minute / 60), 2, "0") + ":" + RSet(Str(this\minute % 60), 2, "0")
  endmethod
endclass

class Customer
  public name$
  public loaves.i
  public arrived.i
  public method Init(name$, loaves.i)
    protected *clock.Clock = newobject.Clock()
    this\name$ = name$ : this\loaves = loaves
    this\arrived = *clock\minute
  endmethod
endclass

class Counter
  private list waiting.i()
  private stock.i
  public served.i
  public method Init(stock.i)
    this\stock = stock
  endmethod
  public method Arrive(*c.Customer)
    lastelement(this\waiting())
    addelement(this\waiting())
    this\waiting() = *c
  endmethod
  public method.i ServeNext()
    protected *c.Customer, *clock.Clock = newobject.Clock(), sold.i
    if firstelement(this\waiting()) = 0 : methodreturn #false : endif
    *c = this\waiting()
    deleteelement(this\waiting())
    sold = *c\loaves
    if sold > this\stock : sold = this\stock : endif
    this\stock - sold
    *clock\advance(2)
    debug *clock\time() + " " + *c\name$ + " waited " + str(*clock\minute - *c\arrived) + " min, got " + str(sold) + " of " + str(*c\loaves)
    this\served + 1
    *c = freeobject
    methodreturn #true
  endmethod
  public method.i LoavesLeft()
    methodreturn this\stock
  endmethod
endclass

global *clock.Clock = newobject.Clock(420) ; the shop opens at seven

procedure Announce(text$)
  debug *clock\time() + " " + text$
endprocedure

define *shop.Counter = newobject.Counter(5)
Announce("open")
*shop\arrive(newobject.Customer("Ali", 2))
*clock\Advance(1)
*shop\arrive(newobject.Customer("Bea", 1))
*shop\arrive(newobject.Customer("Cem", 4))
repeat
until *shop\SERVENEXT() = #false
debug str(*shop\served) + " served, " + str(*shop\LoavesLeft()) + " loaves left"
Announce("closed")
*shop = freeobject
*clock = freeobject
debug "the clock keeps running: " + *clock\Time()
