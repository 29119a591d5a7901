
-- aggregate
