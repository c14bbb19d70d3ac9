Debug "b"
