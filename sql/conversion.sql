
-- conversion
