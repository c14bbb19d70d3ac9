Debug "extra"
