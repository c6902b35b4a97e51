target_sources(orvinet_ui PRIVATE
)
