
-- plvdate
