
-- plunit
